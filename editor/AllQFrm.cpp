/*
 * Shows every question of the main form's selected list in a table and lets the teacher edit,
 * move, copy, delete and restore them without leaving it. TEdtMForm makes each change (FMain), and
 * the dialog only tracks selection. Each button handler reads the sorted selected rows, calls the
 * matching FMain method, then calls Refresh. Refresh reloads the model, puts the scroll position
 * back, reselects the rows that should stay marked and re-enables the buttons. UpdateButtons runs
 * on every change of selection or current cell, so a button is enabled only when its action can
 * apply.
 */
#include "editor/AllQFrm.h"
#include "editor/EdtMFrm.h"
#include "editor/FormUtils.h"
#include "editor/QuestionTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int StartWidth = 860;
constexpr int StartHeight = 540;
// Added to the thumbnail height to give the fixed row height, so a thumbnail never touches the
// row's edges.
constexpr int RowPadding = 4;
constexpr int TableFontPixels = 12;

// Draws a thumbnail in the middle of its cell rather than at its left edge.
class TThumbnailDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Placing the decoration at Top and aligning it to the centre puts the thumbnail in the middle
    // of the cell's width, because the picture column has no text beside it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = Qt::AlignCenter;
    }
};

} // namespace

// The main form is held by reference as FMain and is called for every change, so it must outlive
// the dialog.
TAllQForm::TAllQForm(TEdtMForm &Main)
    : QDialog(&Main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::WindowMaximizeButtonHint),
      FMain(Main)
{
    setObjectName(QStringLiteral("AllQForm"));
    setWindowTitle(QStringLiteral("Все вопросы — %1").arg(Main.SelectedListName()));
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    resize(StartWidth, StartHeight);
    setMinimumSize(600, 300);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    LblHint = new QLabel(QStringLiteral("Двойной щелчок или Enter открывает вопрос для изменения. "
                                        "Можно выделить несколько вопросов."),
                         this);
    LblHint->setObjectName(QStringLiteral("LblHint"));
    column->addWidget(LblHint);

    Model = new TQuestionTableModel(Main.Questions(), this);
    GridQuestions = new QTableView(this);
    GridQuestions->setObjectName(QStringLiteral("GridQuestions"));
    GridQuestions->setFont(PixelFont(QStringLiteral("Arial"), TableFontPixels));
    GridQuestions->setModel(Model);
    GridQuestions->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridQuestions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridQuestions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridQuestions->setWordWrap(false);
    GridQuestions->setTextElideMode(Qt::ElideRight);
    GridQuestions->setAlternatingRowColors(true);
    GridQuestions->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    GridQuestions->setIconSize(TQuestionTableModel::ThumbnailSize);
    // Only the picture column gets the centring delegate; the other columns draw with the view's
    // default delegate.
    GridQuestions->setItemDelegateForColumn(TQuestionTableModel::ColPicture, new TThumbnailDelegate(GridQuestions));
    GridQuestions->setToolTip(QStringLiteral("Вопросы списка по порядку"));
    // Every row is as high as a thumbnail: the view never measures its rows.
    QHeaderView *rows = GridQuestions->verticalHeader();
    rows->setVisible(false);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(TQuestionTableModel::ThumbnailSize.height() + RowPadding);
    QHeaderView *columns = GridQuestions->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // The text column stretches to take whatever width the fixed columns leave, while the user can
    // still resize the others from their starting widths.
    columns->setSectionResizeMode(TQuestionTableModel::ColText, QHeaderView::Stretch);
    columns->resizeSection(TQuestionTableModel::ColNumber, 44);
    columns->resizeSection(TQuestionTableModel::ColAnswer, 140);
    columns->resizeSection(TQuestionTableModel::ColWrong, 220);
    columns->resizeSection(TQuestionTableModel::ColPicture, TQuestionTableModel::ThumbnailSize.width() + 24);
    columns->setHighlightSections(false);
    column->addWidget(GridQuestions, 1);
    // The model asks through this callback whether a row is on screen. A row counts when it lies
    // between the first and last visible rows. rowAt gives -1 below the last row, so when the
    // table ends inside the viewport every row from the first visible one counts. An empty table
    // gives first -1, so no row counts.
    Model->SetRowShown([this](int row) {
        const int first = GridQuestions->rowAt(0);
        const int last = GridQuestions->rowAt(GridQuestions->viewport()->height() - 1);
        return first >= 0 && row >= first && (last < 0 || row <= last);
    });

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    column->addLayout(buttons);
    // Makes each button through AddButton and puts it in the row in creation order. It captures
    // the local layout by reference, which is fine because it is used only inside the constructor.
    const auto add = [&](const QString &caption, const char *name, const QString &hint, const QKeySequence &keys) {
        QPushButton *button = AddButton(caption, name, hint, keys);
        buttons->addWidget(button);
        return button;
    };
    // Edit has no shortcut of its own: Enter and double-click reach BtnEditClick through the
    // view's activated signal.
    BtnEdit = add(QStringLiteral("Изменить..."), "BtnEdit", QStringLiteral("Открыть выделенный вопрос для изменения"),
                  QKeySequence());
    BtnUp = add(QStringLiteral("Выше"), "BtnUp", QStringLiteral("Переместить выделенные вопросы на одно место выше"),
                QKeySequence(Qt::CTRL | Qt::Key_Up));
    BtnDown = add(QStringLiteral("Ниже"), "BtnDown", QStringLiteral("Переместить выделенные вопросы на одно место ниже"),
                  QKeySequence(Qt::CTRL | Qt::Key_Down));
    BtnCopy = add(QStringLiteral("Копировать"), "BtnCopy", QStringLiteral("Поставить копию вопроса сразу после него"),
                  QKeySequence(Qt::CTRL | Qt::Key_D));
    BtnDelete = add(QStringLiteral("Удалить"), "BtnDelete", QStringLiteral("Удалить выделенные вопросы"),
                    QKeySequence(Qt::Key_Delete));
    BtnUndo = add(QStringLiteral("Вернуть"), "BtnUndo", QStringLiteral("Вернуть последний удалённый вопрос на его место"),
                  QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The stretch pushes Close to the far end of the row, away from the editing buttons.
    buttons->addStretch(1);
    BtnClose = add(QStringLiteral("Закрыть"), "BtnClose", QStringLiteral("Закрыть таблицу вопросов"), QKeySequence());

    connect(GridQuestions, &QTableView::activated, this, &TAllQForm::BtnEditClick);
    // Both a selection change and a current-cell change re-run UpdateButtons, so the enabled state
    // never lags behind the grid.
    connect(GridQuestions->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TAllQForm::UpdateButtons);
    connect(GridQuestions->selectionModel(), &QItemSelectionModel::currentChanged, this, &TAllQForm::UpdateButtons);
    connect(BtnEdit, &QPushButton::clicked, this, &TAllQForm::BtnEditClick);
    connect(BtnUp, &QPushButton::clicked, this, &TAllQForm::BtnUpClick);
    connect(BtnDown, &QPushButton::clicked, this, &TAllQForm::BtnDownClick);
    connect(BtnCopy, &QPushButton::clicked, this, &TAllQForm::BtnCopyClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TAllQForm::BtnDeleteClick);
    connect(BtnUndo, &QPushButton::clicked, this, &TAllQForm::BtnUndoClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);

    // Opens with the main form's current question selected and in view; -1 means none, and the
    // grid then opens with nothing selected.
    const int current = Main.FCurIndex;
    if (current >= 0)
        SelectRows({current}, current);
    GridQuestions->setFocus();
    UpdateButtons();
}

TAllQForm::~TAllQForm() = default;

QPushButton *TAllQForm::AddButton(const QString &caption, const char *name, const QString &hint,
                                  const QKeySequence &shortcut)
{
    QPushButton *button = MakeToolButton(this, name, caption, hint, shortcut);
    button->setAutoDefault(false); // Enter opens the question, not a button
    return button;
}

// selectedRows gives one index per fully selected row, in the order the rows were picked. Sorting
// makes the list ascending, which CanMove and MoveQuestions receive as it is.
QList<int> TAllQForm::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : GridQuestions->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Gives -1 when the view has no current index, for example in an empty list.
int TAllQForm::CurrentRow() const
{
    const QModelIndex current = GridQuestions->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Row numbers outside the model are skipped, so a stale number left after a delete selects nothing
// instead of failing. The current index is set with NoUpdate so it does not disturb the selection,
// and ClearAndSelect then replaces the old selection entirely.
void TAllQForm::SelectRows(const QList<int> &Rows, int Current)
{
    QItemSelection selection;
    for (int row : Rows)
        if (row >= 0 && row < Model->rowCount())
            selection.select(Model->index(row, 0), Model->index(row, TQuestionTableModel::ColumnCount - 1));
    QItemSelectionModel *selected = GridQuestions->selectionModel();
    if (Current >= 0 && Current < Model->rowCount()) {
        selected->setCurrentIndex(Model->index(Current, TQuestionTableModel::ColText), QItemSelectionModel::NoUpdate);
        GridQuestions->scrollTo(Model->index(Current, TQuestionTableModel::ColText));
    }
    selected->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Edit and Copy act on exactly one question and Delete on any number. Up and Down ask
// TEditedList::CanMove with the step and row count, for example refusing Up when row 0 is
// selected.
void TAllQForm::UpdateButtons()
{
    const QList<int> rows = SelectedRows();
    const int count = Model->rowCount();
    BtnEdit->setEnabled(rows.size() == 1);
    BtnCopy->setEnabled(rows.size() == 1);
    BtnDelete->setEnabled(!rows.isEmpty());
    BtnUp->setEnabled(TEditedList::CanMove(rows, -1, count));
    BtnDown->setEnabled(TEditedList::CanMove(rows, 1, count));
    BtnUndo->setEnabled(FMain.CanUndoDelete());
}

// The scroll value is taken before Reload and set back after it, so the table stays where the user
// left it. SelectRows then scrolls only as far as the current row needs to be visible.
void TAllQForm::Refresh(const QList<int> &Rows, int Current)
{
    const int scrolled = GridQuestions->verticalScrollBar()->value();
    Model->Reload();
    GridQuestions->verticalScrollBar()->setValue(scrolled);
    SelectRows(Rows, Current);
    UpdateButtons();
}

// Uses the single selected row, or the current row when none or several are selected. FCurIndex is
// set before EditQuestion so the main form works on the same question.
void TAllQForm::BtnEditClick()
{
    const QList<int> rows = SelectedRows();
    const int row = rows.size() == 1 ? rows.first() : CurrentRow();
    if (row < 0)
        return;
    FMain.FCurIndex = row;
    FMain.EditQuestion(row);
    Refresh({row}, row);
}

// The current row moves with the selection only if it was selected and the move happened. For
// example, rows {2,3} with current 3 and step -1 leave current at 2, while an unselected current
// row keeps its number.
void TAllQForm::Move(int Step)
{
    QList<int> rows = SelectedRows();
    if (!TEditedList::CanMove(rows, Step, Model->rowCount()))
        return;
    const int current = CurrentRow();
    const bool currentMoves = rows.contains(current);
    const bool moved = FMain.MoveQuestions(rows, Step); // rows get their new numbers
    Refresh(rows, moved && currentMoves ? current + Step : current);
}

void TAllQForm::BtnUpClick()
{
    Move(-1);
}

void TAllQForm::BtnDownClick()
{
    Move(1);
}

// When CopyQuestion succeeds the copy stands at row + 1 and becomes the selection; otherwise the
// original row stays selected.
void TAllQForm::BtnCopyClick()
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    const int row = rows.first();
    const int copy = FMain.CopyQuestion(row) ? row + 1 : row;
    Refresh({copy}, copy);
}

// After deleting, the main form's FCurIndex decides which question is selected next.
void TAllQForm::BtnDeleteClick()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    FMain.DeleteQuestions(rows);
    const int next = FMain.FCurIndex;
    Refresh({next}, next);
}

// UndoDelete gives the restored row, or a negative value when nothing came back; the main form's
// current question is selected then.
void TAllQForm::BtnUndoClick()
{
    const int row = FMain.UndoDelete();
    const int current = row >= 0 ? row : FMain.FCurIndex;
    Refresh({current}, current);
}
