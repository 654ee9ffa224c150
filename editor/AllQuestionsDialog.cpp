/*
 * Lists every question of a ListDocument in a table where the teacher can search, edit, reorder,
 * copy, delete and restore questions. Typing in the search box hides every row whose text and
 * answers lack the typed letters. Selections and drags drop the hidden rows, so each action
 * touches only what is shown. Each action changes the document, then refresh reloads the model,
 * reapplies the filter, restores scroll and selection, and updates the buttons. Editing is handed
 * out through the editRequested signal. Drag-and-drop reaches moveRowsBefore through the model's
 * moveRequested signal, not through the view moving rows.
 */
#include "editor/AllQuestionsDialog.h"
#include "editor/FormUtils.h"
#include "editor/Modal.h"
#include "editor/ListDocument.h"
#include "editor/QuestionTable.h"
#include "platform/VelmoError.h"
#include "scene/SceneArtwork.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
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
class ThumbnailDelegate : public QStyledItemDelegate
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

// The document is kept by reference in m_document and is read and changed by every action, so it
// must outlive the dialog. The artwork is used here only for its default picture, which goes to
// the model.
AllQuestionsDialog::AllQuestionsDialog(ListDocument &document, SceneArtwork &artwork, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::WindowMaximizeButtonHint),
      m_document(document)
{
    setObjectName(QStringLiteral("AllQuestionsDialog"));
    setWindowTitle(QStringLiteral("Все вопросы — %1").arg(document.listEntry().info.name));
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));
    resize(StartWidth, StartHeight);
    setMinimumSize(600, 300);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    hintLabel = new QLabel(QStringLiteral("Двойной щелчок или Enter открывает вопрос для изменения. "
                                        "Можно выделить несколько вопросов и перетащить их мышью на другое место."),
                         this);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    column->addWidget(hintLabel);
    auto *search = new QHBoxLayout();
    search->setSpacing(6);
    searchLabel = new QLabel(QStringLiteral("Найти:"), this);
    searchLabel->setObjectName(QStringLiteral("searchLabel"));
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    // The search matches questions and answers alike, so the placeholder names both.
    searchEdit->setPlaceholderText(QStringLiteral("слово из вопроса или ответа"));
    searchEdit->setToolTip(QStringLiteral("Показать только вопросы, в тексте или ответах которых есть эти буквы"));
    searchEdit->setClearButtonEnabled(true);
    searchLabel->setBuddy(searchEdit);
    foundLabel = new QLabel(this);
    foundLabel->setObjectName(QStringLiteral("foundLabel"));
    search->addWidget(searchLabel);
    search->addWidget(searchEdit, 1);
    search->addWidget(foundLabel);
    search->addStretch(1);
    column->addLayout(search);

    // The model reads from the document's question store. It also receives the artwork's default
    // picture alongside the questions.
    questionModel = new QuestionTableModel(document.questions(), artwork.pictures().defaultPicture, this);
    questionGrid = new QTableView(this);
    questionGrid->setObjectName(QStringLiteral("questionGrid"));
    questionGrid->setFont(pixelFont(QStringLiteral("Arial"), TableFontPixels));
    questionGrid->setModel(questionModel);
    questionGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    questionGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    questionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    questionGrid->setWordWrap(false);
    questionGrid->setTextElideMode(Qt::ElideRight);
    questionGrid->setAlternatingRowColors(true);
    questionGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    questionGrid->setIconSize(QuestionTableModel::ThumbnailSize);
    questionGrid->setItemDelegateForColumn(QuestionTableModel::PictureColumn, new ThumbnailDelegate(questionGrid));
    questionGrid->setToolTip(QStringLiteral("Вопросы списка по порядку; выделенные можно перетащить на другое место"));
    questionGrid->setDragEnabled(true);
    questionGrid->setAcceptDrops(true);
    // Rows come only from this table (no other program offers them); the model
    // refuses each drop after asking for the move, so nothing is ever removed by the view.
    questionGrid->setDragDropMode(QAbstractItemView::DragDrop);
    // With overwrite mode off, a drop lands between two rows rather than onto one, which matches a
    // "put before this row" move.
    questionGrid->setDefaultDropAction(Qt::MoveAction);
    questionGrid->setDragDropOverwriteMode(false);
    questionGrid->setDropIndicatorShown(true);
    // Every row is as high as a thumbnail: the view never measures its rows.
    QHeaderView *rows = questionGrid->verticalHeader();
    rows->setVisible(false);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QuestionTableModel::ThumbnailSize.height() + RowPadding);
    QHeaderView *columns = questionGrid->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionResizeMode(QuestionTableModel::TextColumn, QHeaderView::Stretch);
    columns->resizeSection(QuestionTableModel::NumberColumn, 44);
    columns->resizeSection(QuestionTableModel::AnswerColumn, 140);
    columns->resizeSection(QuestionTableModel::WrongAnswersColumn, 220);
    columns->resizeSection(QuestionTableModel::PictureColumn, QuestionTableModel::ThumbnailSize.width() + 24);
    columns->setHighlightSections(false);
    column->addWidget(questionGrid, 1);
    // The model asks through this callback whether a row is on screen. A row counts when it lies
    // between the first and last visible rows. rowAt gives -1 below the last row, so when the
    // table ends inside the viewport every row from the first visible one counts. An empty table
    // gives first -1, so no row counts.
    questionModel->setRowShown([this](int row) {
        const int first = questionGrid->rowAt(0);
        const int last = questionGrid->rowAt(questionGrid->viewport()->height() - 1);
        return first >= 0 && row >= first && (last < 0 || row <= last);
    });

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    column->addLayout(buttons);
    // Makes each button through addButton and puts it in the row in creation order. It captures
    // the local layout by reference, which is fine because it is used only inside the constructor.
    const auto add = [&](const QString &caption, const char *name, const QString &hint, const QKeySequence &keys) {
        QPushButton *button = addButton(caption, name, hint, keys);
        buttons->addWidget(button);
        return button;
    };
    editButton = add(QStringLiteral("Изменить..."), "editButton", QStringLiteral("Открыть выделенный вопрос для изменения"),
                  QKeySequence());
    moveUpButton = add(QStringLiteral("Выше"), "moveUpButton", QStringLiteral("Переместить выделенные вопросы на одно место выше"),
                QKeySequence(Qt::CTRL | Qt::Key_Up));
    moveDownButton = add(QStringLiteral("Ниже"), "moveDownButton", QStringLiteral("Переместить выделенные вопросы на одно место ниже"),
                  QKeySequence(Qt::CTRL | Qt::Key_Down));
    // Unlike the one-step moves, this one asks for a target number in a small form
    // (placeSelected).
    placeButton = add(QStringLiteral("На место №…"), "placeButton",
                      QStringLiteral("Поставить выделенные вопросы на место с заданным номером"), QKeySequence(Qt::CTRL | Qt::Key_G));
    copyButton = add(QStringLiteral("Копировать"), "copyButton", QStringLiteral("Поставить копии выделенных вопросов сразу после них"),
                  QKeySequence(Qt::CTRL | Qt::Key_D));
    deleteButton = add(QStringLiteral("Удалить"), "deleteButton", QStringLiteral("Удалить выделенные вопросы"),
                    QKeySequence(Qt::Key_Delete));
    undoButton = add(QStringLiteral("Вернуть"), "undoButton", QStringLiteral("Вернуть последний удалённый вопрос на его место"),
                  QKeySequence(Qt::CTRL | Qt::Key_Z));
    buttons->addStretch(1);
    closeButton = add(QStringLiteral("Закрыть"), "closeButton", QStringLiteral("Закрыть таблицу вопросов"), QKeySequence());

    connect(questionGrid, &QTableView::activated, this, &AllQuestionsDialog::editSelected);
    connect(questionGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AllQuestionsDialog::updateButtons);
    connect(questionGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, &AllQuestionsDialog::updateButtons);
    connect(editButton, &QPushButton::clicked, this, &AllQuestionsDialog::editSelected);
    connect(moveUpButton, &QPushButton::clicked, this, &AllQuestionsDialog::moveUp);
    connect(moveDownButton, &QPushButton::clicked, this, &AllQuestionsDialog::moveDown);
    connect(placeButton, &QPushButton::clicked, this, &AllQuestionsDialog::placeSelected);
    connect(copyButton, &QPushButton::clicked, this, &AllQuestionsDialog::copySelected);
    // A drop in the table reaches the document only through this connection: the model reports the
    // dragged rows and the row they should go before.
    connect(questionModel, &QuestionTableModel::moveRequested, this, &AllQuestionsDialog::moveRowsBefore);
    // The filter is reapplied on every keystroke, including when the clear button empties the box.
    connect(searchEdit, &QLineEdit::textChanged, this, &AllQuestionsDialog::applyFilter);
    connect(deleteButton, &QPushButton::clicked, this, &AllQuestionsDialog::deleteSelected);
    connect(undoButton, &QPushButton::clicked, this, &AllQuestionsDialog::restoreLastDeleted);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // Opens with the document's current question selected and in view; -1 means none, and the grid
    // then opens with nothing selected.
    const int current = document.current();
    if (current >= 0)
        selectRows({current}, current);
    questionGrid->setFocus();
    updateButtons();
}

AllQuestionsDialog::~AllQuestionsDialog() = default;

QPushButton *AllQuestionsDialog::addButton(const QString &caption, const char *name, const QString &hint,
                                  const QKeySequence &shortcut)
{
    QPushButton *button = makeToolButton(this, name, caption, hint, shortcut);
    button->setAutoDefault(false); // Enter opens the question, not a button
    return button;
}

QList<int> AllQuestionsDialog::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : questionGrid->selectionModel()->selectedRows())
        if (!questionGrid->isRowHidden(index.row())) // a range selected across the hidden ones
            rows << index.row();
    // Sorted ascending because canMove, move and moveTo are given this list, and placeSelected and
    // copySelected read its first and last items.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int AllQuestionsDialog::currentRow() const
{
    const QModelIndex current = questionGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Row numbers outside the model are skipped, so a stale number left after a delete selects
// nothing. The current index is set with NoUpdate so it does not disturb the selection, and
// ClearAndSelect then replaces the old selection entirely.
void AllQuestionsDialog::selectRows(const QList<int> &rows, int current)
{
    QItemSelection selection;
    for (int row : rows)
        if (row >= 0 && row < questionModel->rowCount())
            selection.select(questionModel->index(row, 0), questionModel->index(row, QuestionTableModel::ColumnCount - 1));
    QItemSelectionModel *selected = questionGrid->selectionModel();
    if (current >= 0 && current < questionModel->rowCount()) {
        selected->setCurrentIndex(questionModel->index(current, QuestionTableModel::TextColumn), QItemSelectionModel::NoUpdate);
        questionGrid->scrollTo(questionModel->index(current, QuestionTableModel::TextColumn));
    }
    selected->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Placing needs at least one unselected question, because with every question selected there is no
// other place to go. Copy and Delete accept any non-empty selection and Edit exactly one. The
// moves and Undo ask the document.
void AllQuestionsDialog::updateButtons()
{
    const QList<int> rows = selectedRows();
    editButton->setEnabled(rows.size() == 1);
    copyButton->setEnabled(!rows.isEmpty());
    placeButton->setEnabled(!rows.isEmpty() && questionModel->rowCount() > int(rows.size()));
    deleteButton->setEnabled(!rows.isEmpty());
    moveUpButton->setEnabled(m_document.canMove(rows, -1));
    moveDownButton->setEnabled(m_document.canMove(rows, 1));
    undoButton->setEnabled(m_document.canUndo());
}

// The filter runs after reload so the hidden rows match the reloaded questions. It also runs
// before the scroll value is restored, because hiding rows changes the table's height. applyFilter
// updates the buttons too, and that is harmless before the selection is restored.
void AllQuestionsDialog::refresh(const QList<int> &rows, int current)
{
    const int scrolled = questionGrid->verticalScrollBar()->value();
    questionModel->reload();
    applyFilter();
    questionGrid->verticalScrollBar()->setValue(scrolled);
    selectRows(rows, current);
    updateButtons();
}

// Uses the single selected row, or the current row when none or several are selected. After
// editRequested is emitted, the table is reloaded with that row selected.
void AllQuestionsDialog::editSelected()
{
    const QList<int> rows = selectedRows();
    const int row = rows.size() == 1 ? rows.first() : currentRow();
    if (row < 0)
        return;
    Q_EMIT editRequested(row);
    refresh({row}, row);
}

// The current row moves with the selection only if it was selected and the move happened. For
// example, rows {2,3} with current 3 and step -1 leave current at 2, while an unselected current
// row keeps its number.
void AllQuestionsDialog::moveSelected(int step)
{
    QList<int> rows = selectedRows();
    if (!m_document.canMove(rows, step))
        return;
    const int current = currentRow();
    const bool currentMoves = rows.contains(current);
    const bool moved = m_document.move(rows, step); // rows get their new numbers
    refresh(rows, moved && currentMoves ? current + step : current);
}

void AllQuestionsDialog::moveUp()
{
    moveSelected(-1);
}

void AllQuestionsDialog::moveDown()
{
    moveSelected(1);
}

void AllQuestionsDialog::placeSelected()
{
    QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // The highest place at which the whole block still fits. For example, 10 questions with 3
    // selected give places 1 to 8, because a block starting at place 8 ends at place 10.
    const int last = questionModel->rowCount() - int(rows.size()) + 1;
    QInputDialog form(this);
    form.setObjectName(QStringLiteral("placeDialog"));
    form.setWindowTitle(QStringLiteral("На место №…"));
    form.setInputMode(QInputDialog::IntInput);
    form.setLabelText(rows.size() == 1 ? QStringLiteral("Поставить вопрос на место № (от 1 до %1):").arg(last)
                                       : QStringLiteral("Поставить выделенные вопросы, начиная с места № (от 1 до %1):").arg(last));
    form.setIntRange(1, last);
    // The form proposes the first selected question's own place, in 1-based numbering.
    form.setIntValue(rows.first() + 1);
    form.setOkButtonText(QStringLiteral("Поставить"));
    form.setCancelButtonText(QStringLiteral("Отмена"));
    if (execModal(form) != QDialog::Accepted)
        return;
    // The form counts places from 1, while moveTo takes a zero-based index, hence the minus one.
    const bool moved = m_document.moveTo(rows, form.intValue() - 1);
    refresh(rows, moved ? rows.first() : currentRow());
}

// The model gives before as a row of the table as it was when the drag started. moveTo takes the
// place the block starts at once the moving rows are taken out. Every dragged row above before
// therefore shifts that place up by one.
void AllQuestionsDialog::moveRowsBefore(const QList<int> &dragged, int before)
{
    // A drag takes the selection whole, the rows the search hides included: they stay.
    QList<int> rows = dragged;
    rows.removeIf([this](int row) { return questionGrid->isRowHidden(row); });
    if (rows.isEmpty())
        return;
    QList<int> moving = rows;
    // For example, dragged rows {1,2,5} dropped before row 4 have two rows above 4, so the place
    // is 2. With 1, 2 and 5 removed, old row 4 stands at index 2, and the block goes in just
    // before it.
    const int place = before - int(std::count_if(rows.begin(), rows.end(), [before](int row) { return row < before; }));
    const bool moved = m_document.moveTo(moving, place);
    // moving is passed to moveTo while rows stays as it was. When the move fails, the rows that
    // were dragged are reselected at their old numbers.
    refresh(moved ? moving : rows, moved ? moving.first() : currentRow());
}

void AllQuestionsDialog::copySelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // When the copy fails, the table is still reloaded and the same rows stay selected.
    if (!m_document.copy(rows)) {
        refresh(rows, currentRow());
        return;
    }
    // The new selection treats the copies as one block right after the last selected row. For
    // example, selected rows {2,5} lead to rows 6 and 7 being selected.
    QList<int> copies;
    for (int i = 1; i <= rows.size(); ++i)
        copies << rows.constLast() + i;
    refresh(copies, copies.first());
}

void AllQuestionsDialog::applyFilter()
{
    // simplified trims the text and collapses inner runs of spaces, so a text of only spaces
    // counts as empty and shows every row.
    const QString needle = searchEdit->text().simplified();
    const int count = questionModel->rowCount();
    if (needle.isEmpty()) {
        for (int row = 0; row < count; ++row)
            questionGrid->setRowHidden(row, false);
        foundLabel->clear();
        return;
    }
    // Reading all question texts up front opens the question file once instead of once per row.
    try {
        m_document.questions().readTexts(); // the file opened once for all
    } catch (const VelmoError &) {
        // The rows that cannot be read are left out; the others were read.
    }
    // Counts the shown rows for the label, which reads "Найдено: <found> из <count>".
    int found = 0;
    for (int row = 0; row < count; ++row) {
        const bool holds = questionModel->rowHolds(row, needle);
        questionGrid->setRowHidden(row, !holds);
        found += holds ? 1 : 0;
    }
    foundLabel->setText(QStringLiteral("Найдено: %1 из %2").arg(found).arg(count));
    // Hiding rows removes them from selectedRows, so the buttons must be checked again.
    updateButtons();
}

void AllQuestionsDialog::deleteSelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    m_document.remove(rows);
    // After deleting, the document's current question decides which row is selected next.
    const int next = m_document.current();
    refresh({next}, next);
}

void AllQuestionsDialog::restoreLastDeleted()
{
    // undo gives the restored row, or a negative value when nothing came back; the document's
    // current question is selected then.
    const int row = m_document.undo();
    const int current = row >= 0 ? row : m_document.current();
    refresh({current}, current);
}
